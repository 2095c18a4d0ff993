package vantor.android.messaging;

public final class SendFriendRequestCommand extends SendMessageCommand<SendFriendRequestCommand, FriendRequestMessage> {
    public SendFriendRequestCommand(SendableAddress target) {
        super("friendRequest", target, null, null);
    }
}
