package vantor.android.messaging;

import java.util.Date;
import java.util.Map;

/**
 * A message of any kind. Its content (text and cargo, or a JSON body) is the kind's; its
 * acknowledgment is set once it has one.
 */
public abstract class Message {
    private final String messageId;
    private final SourceAddress source;
    private final TargetAddress target;
    private final Date creationDate;
    private final Date expiryDate;
    private volatile boolean inOutbox;
    private final String text;
    private final Map<String, Object> content;   // cargo, or the body of the custom kinds
    private volatile Acknowledgment acknowledgment;

    protected Message(String messageId, SourceAddress source, TargetAddress target, Date creationDate, Date expiryDate,
                      boolean inOutbox, String text, Map<String, Object> content) {
        this.messageId = messageId;
        this.source = source;
        this.target = target;
        this.creationDate = creationDate;
        this.expiryDate = expiryDate;
        this.inOutbox = inOutbox;
        this.text = text;
        this.content = content;
    }

    public String getMessageId() { return messageId; }
    public SourceAddress getSource() { return source; }
    public TargetAddress getTarget() { return target; }
    public Date getCreationDate() { return creationDate; }
    public Date getExpiryDate() { return expiryDate; }
    public boolean isInOutbox() { return inOutbox; }
    public void delivered() { inOutbox = false; }
    /** The kind's name: "alert", "chat", "status", "custom", "customRequest", "customResponse", "friendRequest", "communityActivity". */
    public abstract String getType();

    public String getText() { return text; }
    public String getText(String defaultString) { return text == null || text.isEmpty() ? defaultString : text; }
    protected Map<String, Object> content() { return content; }

    public Acknowledgment acknowledgment() { return acknowledgment; }
    public void acknowledge(Acknowledgment a) { acknowledgment = a; }

    /** Whether it has expired at {@code now}; a message without expiry never does. */
    public boolean expiredAt(Date now) { return expiryDate != null && expiryDate.before(now); }
}
