package vantor.android;

/**
 * What every command has: an inline callback id (0 for none), the invoke-all flag, a callback
 * context, validation and execution. Setters return the command, which the bridge answers with.
 */
public abstract class Command<T extends Command<T>> {
    private int callbackId;
    private boolean invokeAllCallbacks;
    private CallbackContext callbackContext;

    @SuppressWarnings("unchecked")
    private T self() {
        return (T) this;
    }

    public synchronized T setCallback(int id) {
        callbackId = id;
        return self();
    }

    public synchronized int getCallback() { return callbackId; }

    public synchronized T setInvokeAllCallbacks(boolean flag) {
        invokeAllCallbacks = flag;
        return self();
    }

    public synchronized boolean isInvokeAllCallbacks() { return invokeAllCallbacks; }

    public synchronized T setCallbackContext(CallbackContext context) {
        callbackContext = context;
        return self();
    }

    public synchronized CallbackContext getCallbackContext() { return callbackContext; }

    /** Throws the reason the command cannot run. */
    public void validate() throws VantorException {}

    public abstract void execute();
}
