package vantor.android.messaging;

import java.util.Date;
import java.util.Map;

public final class CustomResponseMessage extends Message {
    private final String requestAcknowledgmentType;

    public CustomResponseMessage(String messageId, SourceAddress source, TargetAddress target, Date creationDate, Date expiryDate,
                   boolean inOutbox, String text, Map<String, Object> content, String requestAcknowledgmentType) {
        super(messageId, source, target, creationDate, expiryDate, inOutbox, text, content);
        this.requestAcknowledgmentType = requestAcknowledgmentType;
    }

    @Override
    public String getType() { return "customResponse"; }
    public Map<String, Object> getBody() { return content(); }
    public String getRequestAcknowledgmentType() { return requestAcknowledgmentType; }
    public SendCustomResponseAcknowledgmentCommand sendAcknowledgment(String acknowledgmentType) { return new SendCustomResponseAcknowledgmentCommand(this, acknowledgmentType); }
    public CustomResponseAcknowledgment getAcknowledgment() { return (CustomResponseAcknowledgment) acknowledgment(); }
}
