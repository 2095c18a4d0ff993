package vantor.android.messaging;

public final class FriendRequestMessages {
    private FriendRequestMessages() {}

    public static SendFriendRequestCommand send(SendableAddress target) {
        return new SendFriendRequestCommand(target);
    }
}
