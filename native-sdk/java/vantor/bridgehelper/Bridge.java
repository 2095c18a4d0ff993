package vantor.bridgehelper;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/** Start-up registration and the identity of native objects, by id. */
public final class Bridge {
    private static final List<String> wrapperClasses = Collections.synchronizedList(new ArrayList<>());

    private Bridge() {}

    /**
     * {"value0":[native class names]}: classes the managed side has wrappers for. The first call
     * sends every name known then; later calls send the names added since, so each call adds.
     */
    @SuppressWarnings("unchecked")
    public static void registerWrapperClasses(String json) {
        try {
            Object parsed = Json.parse(json);
            Object names = parsed instanceof java.util.Map ? ((java.util.Map<String, Object>) parsed).get("value0") : null;
            if (!(names instanceof List)) throw new IllegalArgumentException("registerWrapperClasses: no \"value0\" list");
            synchronized (wrapperClasses) {
                for (Object n : (List<Object>) names)
                    if (!wrapperClasses.contains(String.valueOf(n))) wrapperClasses.add(String.valueOf(n));
            }
        } catch (Json.ParseException e) {
            throw new IllegalArgumentException("registerWrapperClasses: " + e.getMessage());
        }
    }

    public static int getWrapperClassCount() {
        return wrapperClasses.size();
    }

    public static String toString(long id) {
        return ObjectManager.get(id).toString();
    }

    public static boolean isEqual(long a, long b) {
        return ObjectManager.get(a).equals(ObjectManager.get(b));
    }

    public static int hashCode(long id) {
        return ObjectManager.get(id).hashCode();
    }

    public static String getExceptionMessage(long id) {
        return ObjectManager.get(id, Throwable.class).getMessage();
    }
}
