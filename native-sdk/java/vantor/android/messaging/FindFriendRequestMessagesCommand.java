package vantor.android.messaging;

public final class FindFriendRequestMessagesCommand extends MessageQuery<FindFriendRequestMessagesCommand> {
    public FindFriendRequestMessagesCommand() {
        super("friendRequest", "onFindFriendRequestMessage");
    }
}
