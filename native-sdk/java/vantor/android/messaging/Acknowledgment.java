package vantor.android.messaging;

import java.util.Date;
import java.util.Map;
import java.util.UUID;

/**
 * An answer to a message, built from {"acknowledgmentType", "cargo", "expiry"} (expiry in
 * milliseconds since 1970, optional). The message must be given, must not have expired, and the
 * type must be one its kind accepts.
 */
public abstract class Acknowledgment {
    public static final String READ = "read", ACCEPT = "accept", DECLINE = "decline";

    private final String acknowledgmentId;
    private final String acknowledgmentType;
    private final Map<String, Object> cargo;
    private final Date creationDate;
    private final Date expiryDate;
    private volatile boolean inOutbox = true;
    private final Message message;

    @SuppressWarnings("unchecked")
    protected Acknowledgment(Map<String, Object> json, Message message, String defaultType, String... accepted) {
        if (message == null) throw new MessageParamNullException("an acknowledgment needs the message it answers");
        Object type = json == null ? null : json.get("acknowledgmentType");
        String t = type == null ? defaultType : String.valueOf(type);
        if (t == null) throw new MessageParamNullException("an acknowledgment of a " + message.getType() + " message needs a type");
        if (!java.util.Arrays.asList(accepted).contains(t))
            throw new MessageInvalidException("a " + message.getType() + " message is not acknowledged with \"" + t + "\"");
        Date now = new Date();
        if (message.expiredAt(now)) throw new MessageInvalidException("message " + message.getMessageId() + " has expired");
        Object c = json == null ? null : json.get("cargo");
        if (c != null && !(c instanceof Map)) throw new MessageInvalidException("an acknowledgment's cargo is an object");
        Object e = json == null ? null : json.get("expiry");
        this.acknowledgmentId = UUID.randomUUID().toString();
        this.acknowledgmentType = t;
        this.cargo = (Map<String, Object>) c;
        this.creationDate = now;
        this.expiryDate = e instanceof Number ? new Date(((Number) e).longValue()) : null;
        this.message = message;
    }

    public String getAcknowledgmentId() { return acknowledgmentId; }
    public String getAcknowledgmentType() { return acknowledgmentType; }
    public Map<String, Object> getCargo() { return cargo; }
    public Date getCreationDate() { return creationDate; }
    public Date getExpiryDate() { return expiryDate; }
    public boolean isInOutbox() { return inOutbox; }
    public void delivered() { inOutbox = false; }
    public String getType() { return message.getType(); }
    protected Message message() { return message; }
}
