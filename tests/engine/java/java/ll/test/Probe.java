package ll.test;

/** Java methods for the bridge's tests: each exercises one way of crossing. */
public final class Probe {
    public static int FIELD_INT = 42;
    public static long FIELD_LONG = 1L << 53 | 1;
    public static boolean FIELD_BOOL = true;
    public static double FIELD_DOUBLE = 0.25;
    public static String FIELD_TEXT = "caf\u00e9 \u20ac \uD83D\uDE00";
    public static String NULL_TEXT = null;

    private Probe() {}

    public static String echo(String s) { return s; }
    public static boolean isNull(String s) { return s == null; }
    public static int length(String s) { return s.length(); }
    public static String repeat(String s, int n) { return s.repeat(n); }
    public static long twice(long v) { return v * 2; }
    public static int plusOne(int v) { return v + 1; }
    public static boolean not(boolean v) { return !v; }
    public static double half(double v) { return v / 2; }
    public static void fail(String message) { throw new IllegalStateException(message); }
    public static String failText(String message) { throw new IllegalArgumentException(message); }

    public interface Listener {
        String onEvent(int a, String b, boolean c, long d);
    }

    /** Calls the listener on a new Java thread and returns its answer and that thread's name. */
    public static String callFromThread(Listener listener) throws InterruptedException {
        String[] out = new String[1];
        Thread t = new Thread(() -> {
            try {
                out[0] = listener.onEvent(7, "\u00e9\u20ac\uD83D\uDE00", true, Long.MAX_VALUE) + "@" + Thread.currentThread().getName();
            } catch (RuntimeException e) {
                out[0] = "threw " + e.getMessage();
            }
        }, "probe-thread");
        t.start();
        t.join();
        return out[0];
    }

    /** Calls the listener on the calling thread; a C++ exception arrives here as RuntimeException. */
    public static String callHere(Listener listener) {
        try {
            return listener.onEvent(1, null, false, -1);
        } catch (RuntimeException e) {
            return "threw " + e.getMessage();
        }
    }

    /** Identity methods stay in Java. */
    public static String identity(Listener listener) {
        return listener.equals(listener) + " " + listener.toString();
    }

    /** The public static methods of {@code className}, by name, sorted, one a line (the SDK tests check their keys). */
    public static String staticMethods(String className) throws ClassNotFoundException {
        java.util.TreeSet<String> names = new java.util.TreeSet<>();
        for (java.lang.reflect.Method m : Class.forName(className).getDeclaredMethods())
            if (java.lang.reflect.Modifier.isStatic(m.getModifiers()) && java.lang.reflect.Modifier.isPublic(m.getModifiers()))
                names.add(m.getName());
        return String.join("\n", names);
    }
}
