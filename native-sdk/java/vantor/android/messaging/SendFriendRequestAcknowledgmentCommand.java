package vantor.android.messaging;

import java.util.Map;

public final class SendFriendRequestAcknowledgmentCommand extends SendAcknowledgmentCommand<SendFriendRequestAcknowledgmentCommand, FriendRequestAcknowledgment, FriendRequestMessage> {
    public SendFriendRequestAcknowledgmentCommand(FriendRequestMessage message, String acknowledgmentType) {
        super(message, acknowledgmentType);
    }

    @Override
    protected FriendRequestAcknowledgment build(Map<String, Object> json, FriendRequestMessage message) {
        return new FriendRequestAcknowledgment(json, message);
    }
}
