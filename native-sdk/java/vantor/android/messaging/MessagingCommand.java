package vantor.android.messaging;

import vantor.android.CallbackContext;
import vantor.android.VantorException;

/** What the send and acknowledgment commands share: a callback context and validation. */
public abstract class MessagingCommand<T extends MessagingCommand<T>> {
    private volatile CallbackContext callbackContext;

    @SuppressWarnings("unchecked")
    protected T self() {
        return (T) this;
    }

    public T setCallbackContext(CallbackContext context) {
        callbackContext = context;
        return self();
    }

    public CallbackContext getCallbackContext() { return callbackContext; }

    /** Throws the reason the command cannot run. */
    public abstract void validate() throws VantorException;
}
