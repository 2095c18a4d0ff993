package vantor.android.messaging;

import java.util.Date;
import java.util.Map;

public final class AlertMessage extends Message {
    public AlertMessage(String messageId, SourceAddress source, TargetAddress target, Date creationDate, Date expiryDate,
                   boolean inOutbox, String text, Map<String, Object> content) {
        super(messageId, source, target, creationDate, expiryDate, inOutbox, text, content);
    }

    @Override
    public String getType() { return "alert"; }
    public Map<String, Object> getCargo() { return content(); }
    public SendAlertAcknowledgmentCommand sendAcknowledgment() { return new SendAlertAcknowledgmentCommand(this, null); }
    public AlertAcknowledgment getAcknowledgment() { return (AlertAcknowledgment) acknowledgment(); }
}
