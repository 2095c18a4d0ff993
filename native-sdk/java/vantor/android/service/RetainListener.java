package vantor.android.service;

/** Told when the managed side first registers a global callback of an interface. */
public interface RetainListener {
    static RetainListener get() {
        return Services.get(RetainListener.class);
    }

    /** {@code nativeClassName} names the interface's callback proxy class. */
    void onFirstRetain(String nativeClassName);
}
