package vantor.android.messaging;

import java.util.Date;
import java.util.Map;

public final class ChatMessage extends Message {
    public ChatMessage(String messageId, SourceAddress source, TargetAddress target, Date creationDate, Date expiryDate,
                   boolean inOutbox, String text, Map<String, Object> content) {
        super(messageId, source, target, creationDate, expiryDate, inOutbox, text, content);
    }

    @Override
    public String getType() { return "chat"; }
    public Map<String, Object> getCargo() { return content(); }
    public SendChatAcknowledgmentCommand sendAcknowledgment() { return new SendChatAcknowledgmentCommand(this, null); }
    public ChatAcknowledgment getAcknowledgment() { return (ChatAcknowledgment) acknowledgment(); }
}
