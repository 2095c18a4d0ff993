package vantor.android.messaging;

import java.util.Map;

/** Acknowledged without a type: it reads as "read". */
public final class ChatAcknowledgment extends Acknowledgment {
    public ChatAcknowledgment(Map<String, Object> json, ChatMessage message) {
        this(json, message, null);
    }

    /** One as it was stored ({@code stored} non-null), or a new one. */
    public ChatAcknowledgment(Map<String, Object> json, ChatMessage message, Acknowledgment.Stored stored) {
        super(json, message, stored, Acknowledgment.READ, Acknowledgment.READ);
    }

    public ChatMessage getMessage() { return (ChatMessage) message(); }
}
