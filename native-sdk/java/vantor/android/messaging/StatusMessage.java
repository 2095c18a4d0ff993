package vantor.android.messaging;

import java.util.Date;
import java.util.Map;

public final class StatusMessage extends Message {
    public StatusMessage(String messageId, SourceAddress source, TargetAddress target, Date creationDate, Date expiryDate,
                   boolean inOutbox, String text, Map<String, Object> content) {
        super(messageId, source, target, creationDate, expiryDate, inOutbox, text, content);
    }

    @Override
    public String getType() { return "status"; }
    public Map<String, Object> getCargo() { return content(); }
    public SendStatusAcknowledgmentCommand sendAcknowledgment(String acknowledgmentType) { return new SendStatusAcknowledgmentCommand(this, acknowledgmentType); }
    public StatusAcknowledgment getAcknowledgment() { return (StatusAcknowledgment) acknowledgment(); }
}
