package vantor.android.messaging;

import java.util.Map;

/** Acknowledged without a type: it reads as "read". */
public final class ChatAcknowledgment extends Acknowledgment {
    public ChatAcknowledgment(Map<String, Object> json, ChatMessage message) {
        super(json, message, Acknowledgment.READ, Acknowledgment.READ);
    }

    public ChatMessage getMessage() { return (ChatMessage) message(); }
}
