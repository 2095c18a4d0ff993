package vantor.android.messaging;

public final class FindChatMessagesCommand extends MessageQuery<FindChatMessagesCommand> {
    public FindChatMessagesCommand() {
        super("chat", "onFindChatMessages");
    }
}
