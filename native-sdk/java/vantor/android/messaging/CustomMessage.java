package vantor.android.messaging;

import java.util.Date;
import java.util.Map;

public final class CustomMessage extends Message {
    public CustomMessage(String messageId, SourceAddress source, TargetAddress target, Date creationDate, Date expiryDate,
                   boolean inOutbox, String text, Map<String, Object> content) {
        super(messageId, source, target, creationDate, expiryDate, inOutbox, text, content);
    }

    @Override
    public String getType() { return "custom"; }
    public Map<String, Object> getBody() { return content(); }
    public SendCustomAcknowledgmentCommand sendAcknowledgment(String acknowledgmentType) { return new SendCustomAcknowledgmentCommand(this, acknowledgmentType); }
    public CustomAcknowledgment getAcknowledgment() { return (CustomAcknowledgment) acknowledgment(); }
}
