package vantor.android.messaging;

import java.util.Date;
import java.util.Map;

public final class FriendRequestMessage extends Message {
    public FriendRequestMessage(String messageId, SourceAddress source, TargetAddress target, Date creationDate, Date expiryDate,
                   boolean inOutbox, String text, Map<String, Object> content) {
        super(messageId, source, target, creationDate, expiryDate, inOutbox, text, content);
    }

    @Override
    public String getType() { return "friendRequest"; }
    public Map<String, Object> getCargo() { return content(); }
    public SendFriendRequestAcknowledgmentCommand sendAcknowledgment(String acknowledgmentType) { return new SendFriendRequestAcknowledgmentCommand(this, acknowledgmentType); }
    public FriendRequestAcknowledgment getAcknowledgment() { return (FriendRequestAcknowledgment) acknowledgment(); }
}
