package ll.bench;

/** Java ends of the bridge benchmarks. */
public final class Probe {
    private Probe() {}

    /** The typed call's target: two arguments, a short text back. */
    public static String describe(long id, int n) {
        return "id" + n;
    }

    public interface Listener {
        void onTick(int callbackType, int callbackId, String text);
    }

    private static native void nativeTick(int callbackType, int callbackId, String text);

    /** Calls the listener {@code n} times on a Java thread of its own; returns nanoseconds per call. */
    public static double loopProxy(Listener listener, int n) throws InterruptedException {
        return onThread(() -> {
            for (int i = 0; i < n; i++) listener.onTick(0, i, "cargo");
        }, n);
    }

    /** The same calls as direct static native calls. */
    public static double loopNative(int n) throws InterruptedException {
        return onThread(() -> {
            for (int i = 0; i < n; i++) nativeTick(0, i, "cargo");
        }, n);
    }

    private static double onThread(Runnable body, int n) throws InterruptedException {
        long[] took = new long[1];
        Thread t = new Thread(() -> {
            long t0 = System.nanoTime();
            body.run();
            took[0] = System.nanoTime() - t0;
        }, "bench-java-thread");
        t.start();
        t.join();
        return (double) took[0] / n;
    }
}
