package vantor.android.messaging;

public final class FriendRequestMessages {
    private FriendRequestMessages() {}

    public static FindFriendRequestMessagesCommand find() {
        return new FindFriendRequestMessagesCommand();
    }

    public static SendFriendRequestCommand send(SendableAddress target) {
        return new SendFriendRequestCommand(target);
    }
}
