package vantor.android.messaging;

import java.util.ArrayList;
import java.util.Date;
import java.util.List;
import java.util.Map;

public final class CustomRequestMessage extends Message {
    private final List<String> autoResponseTypes = new ArrayList<>();

    public CustomRequestMessage(String messageId, SourceAddress source, TargetAddress target, Date creationDate, Date expiryDate,
                   boolean inOutbox, String text, Map<String, Object> content) {
        super(messageId, source, target, creationDate, expiryDate, inOutbox, text, content);
    }

    /** The acknowledgment types for which the service answers the sender with a custom response. */
    public synchronized List<String> autoResponseTypes() { return new ArrayList<>(autoResponseTypes); }
    public synchronized void autoRespondTo(List<String> types) {
        autoResponseTypes.clear();
        autoResponseTypes.addAll(types);
    }

    @Override
    public String getType() { return "customRequest"; }
    public Map<String, Object> getBody() { return content(); }
    public SendCustomRequestAcknowledgmentCommand sendAcknowledgment(String acknowledgmentType) { return new SendCustomRequestAcknowledgmentCommand(this, acknowledgmentType); }
    public CustomRequestAcknowledgment getAcknowledgment() { return (CustomRequestAcknowledgment) acknowledgment(); }
}
