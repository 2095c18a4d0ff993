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

    /** What a stored acknowledgment keeps beyond its JSON form: it is rebuilt as it was, not made anew. */
    public static final class Stored {
        final String acknowledgmentId;
        final Date creationDate;
        final boolean inOutbox;

        public Stored(String acknowledgmentId, Date creationDate, boolean inOutbox) {
            this.acknowledgmentId = acknowledgmentId;
            this.creationDate = creationDate;
            this.inOutbox = inOutbox;
        }
    }

    private final String acknowledgmentId;
    private final String acknowledgmentType;
    private final Map<String, Object> cargo;
    private final Date creationDate;
    private final Date expiryDate;
    private volatile boolean inOutbox;
    private final Message message;

    /**
     * A new acknowledgment ({@code stored} null), or a stored one rebuilt; a stored one is checked as
     * it was when it was made, so a message that has expired since keeps its acknowledgment.
     */
    @SuppressWarnings("unchecked")
    protected Acknowledgment(Map<String, Object> json, Message message, Stored stored, String defaultType, String... accepted) {
        if (message == null) throw new MessageParamNullException("an acknowledgment needs the message it answers");
        Object type = json == null ? null : json.get("acknowledgmentType");
        String t = type == null ? defaultType : String.valueOf(type);
        if (t == null) throw new MessageParamNullException("an acknowledgment of a " + message.getType() + " message needs a type");
        if (!java.util.Arrays.asList(accepted).contains(t))
            throw new MessageInvalidException("a " + message.getType() + " message is not acknowledged with \"" + t + "\"");
        Date now = stored == null ? new Date() : stored.creationDate;
        if (message.expiredAt(now)) throw new MessageInvalidException("message " + message.getMessageId() + " has expired");
        Object c = json == null ? null : json.get("cargo");
        if (c != null && !(c instanceof Map)) throw new MessageInvalidException("an acknowledgment's cargo is an object");
        Object e = json == null ? null : json.get("expiry");
        this.acknowledgmentId = stored == null ? UUID.randomUUID().toString() : stored.acknowledgmentId;
        this.acknowledgmentType = t;
        this.cargo = (Map<String, Object>) c;
        this.creationDate = now;
        this.expiryDate = e instanceof Number ? new Date(((Number) e).longValue()) : null;
        this.inOutbox = stored == null || stored.inOutbox;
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
