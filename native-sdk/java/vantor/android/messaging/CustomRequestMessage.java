package vantor.android.messaging;

import java.util.Date;
import java.util.Map;

public final class CustomRequestMessage extends Message {
    public CustomRequestMessage(String messageId, SourceAddress source, TargetAddress target, Date creationDate, Date expiryDate,
                   boolean inOutbox, String text, Map<String, Object> content) {
        super(messageId, source, target, creationDate, expiryDate, inOutbox, text, content);
    }

    @Override
    public String getType() { return "customRequest"; }
    public Map<String, Object> getBody() { return content(); }
    public CustomRequestAcknowledgment getAcknowledgment() { return (CustomRequestAcknowledgment) acknowledgment(); }
}
