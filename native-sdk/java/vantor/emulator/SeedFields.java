package vantor.emulator;

import java.util.List;
import java.util.Map;

/**
 * Readers for the seed sections of the emulator's configuration (members, communities, messages):
 * each checks one value's type and refuses it with the file and the field's path.
 */
final class SeedFields {
    private SeedFields() {}

    static IllegalArgumentException refuse(String file, String field, String what) {
        return new IllegalArgumentException(file + ": " + field + ": " + what);
    }

    /** An object whose keys are all among `names`. */
    @SuppressWarnings("unchecked")
    static Map<String, Object> object(String file, String field, Object v, String... names) {
        if (!(v instanceof Map)) throw refuse(file, field, "expected an object");
        Map<String, Object> m = (Map<String, Object>) v;
        for (String k : m.keySet())
            if (!List.of(names).contains(k))
                throw refuse(file, field + "." + k, "unknown field (expected one of " + String.join(", ", names) + ")");
        return m;
    }

    /** A list; an absent one is empty. */
    @SuppressWarnings("unchecked")
    static List<Object> list(String file, String field, Object v) {
        if (v == null) return List.of();
        if (!(v instanceof List)) throw refuse(file, field, "expected a list");
        return (List<Object>) v;
    }

    /** A text; a required one is present and not empty. */
    static String text(String file, String field, Object v, boolean required) {
        if (v == null && !required) return "";
        if (!(v instanceof String) || (required && ((String) v).isEmpty()))
            throw refuse(file, field, required ? "expected a non-empty string" : "expected a string");
        return (String) v;
    }
}
