package vantor.android.messaging;

import java.util.Date;
import java.util.Map;

public final class CommunityActivityMessage extends Message {
    public CommunityActivityMessage(String messageId, SourceAddress source, TargetAddress target, Date creationDate, Date expiryDate,
                   boolean inOutbox, String text, Map<String, Object> content) {
        super(messageId, source, target, creationDate, expiryDate, inOutbox, text, content);
    }

    @Override
    public String getType() { return "communityActivity"; }
    public SendCommunityActivityAcknowledgmentCommand sendAcknowledgment() { return new SendCommunityActivityAcknowledgmentCommand(this, null); }
    public CommunityActivityAcknowledgment getAcknowledgment() { return (CommunityActivityAcknowledgment) acknowledgment(); }
}
