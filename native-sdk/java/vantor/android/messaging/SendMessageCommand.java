package vantor.android.messaging;

import java.util.ArrayList;
import java.util.Date;
import java.util.List;
import java.util.Map;

import vantor.android.service.Services;

/**
 * Sends a message of one kind to a member or a channel. Text or body are fixed at creation; the
 * expiry is kept as given (a date from the managed side with its ticks) and in milliseconds since
 * 1970 (0: none). execute answers the message, still in the outbox, and the service delivers it on
 * its own thread.
 */
public abstract class SendMessageCommand<T extends SendMessageCommand<T, M>, M extends Message> extends MessagingCommand<T> {
    private final String kind;
    private final SendableAddress target;
    private final String text;
    private final Map<String, Object> body;
    private volatile Map<String, Object> cargo;
    private volatile long expiry;
    private volatile Date expiryDate;
    private final List<String> autoResponseTypes = new ArrayList<>();

    protected SendMessageCommand(String kind, SendableAddress target, String text, Map<String, Object> body) {
        this.kind = kind;
        this.target = target;
        this.text = text;
        this.body = body;
    }

    public String kind() { return kind; }
    public SendableAddress target() { return target; }
    public String getText() { return text; }
    public Map<String, Object> getBody() { return body; }

    public T setCargo(Map<String, Object> cargo) {
        this.cargo = cargo;
        return self();
    }

    public Map<String, Object> getCargo() { return cargo; }

    public T setExpiry(Date expiry) {
        this.expiry = expiry == null ? 0 : expiry.getTime();
        this.expiryDate = expiry;
        return self();
    }

    public T setExpiry(long expiry) {
        this.expiry = expiry;
        this.expiryDate = expiry == 0 ? null : new Date(expiry);
        return self();
    }

    public long getExpiry() { return expiry; }

    /** The expiry as it was given (a date from the managed side keeps its ticks), or null. */
    public Date getExpiryDate() { return expiryDate; }

    public synchronized T setAutoGenerateResponseMessageForAcknowledgmentTypes(List<String> types) {
        autoResponseTypes.clear();
        if (types != null) autoResponseTypes.addAll(types);
        return self();
    }

    public synchronized T addAutoGenerateResponseMessageForAcknowledgmentType(String type) {
        autoResponseTypes.add(type);
        return self();
    }

    public synchronized List<String> getAutoGenerateResponseMessageForAcknowledgmentTypes() {
        return new ArrayList<>(autoResponseTypes);
    }

    @Override
    public void validate() {
        Services.validate(this);
    }

    @SuppressWarnings("unchecked")
    public M execute() {
        return (M) Services.execute(this);
    }
}
