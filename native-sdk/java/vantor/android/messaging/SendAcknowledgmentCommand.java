package vantor.android.messaging;

import java.util.LinkedHashMap;
import java.util.Map;

import vantor.android.service.Services;

/**
 * Acknowledges a message: builds the acknowledgment of its kind (which refuses a type the kind does
 * not take, or an expired message) and hands it to the service, which delivers it to the sender.
 */
public abstract class SendAcknowledgmentCommand<T extends SendAcknowledgmentCommand<T, A, M>, A extends Acknowledgment, M extends Message>
        extends MessagingCommand<T> {
    private final M message;
    private final String acknowledgmentType;
    private volatile Map<String, Object> cargo;

    protected SendAcknowledgmentCommand(M message, String acknowledgmentType) {
        this.message = message;
        this.acknowledgmentType = acknowledgmentType;
    }

    public M message() { return message; }

    public T setCargo(Map<String, Object> cargo) {
        this.cargo = cargo;
        return self();
    }

    public Map<String, Object> getCargo() { return cargo; }

    protected abstract A build(Map<String, Object> json, M message);

    /** The acknowledgment this command sends; throws what is wrong with it. */
    public A acknowledgment() {
        Map<String, Object> json = new LinkedHashMap<>();
        if (acknowledgmentType != null) json.put("acknowledgmentType", acknowledgmentType);
        if (cargo != null) json.put("cargo", cargo);
        if (message != null && message.acknowledgment() != null)
            throw new MessageResendException("message " + message.getMessageId() + " is acknowledged already");
        return build(json, message);
    }

    @Override
    public void validate() {
        acknowledgment();
    }

    @SuppressWarnings("unchecked")
    public A execute() {
        return (A) Services.execute(this);
    }
}
