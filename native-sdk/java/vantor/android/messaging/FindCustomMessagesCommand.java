package vantor.android.messaging;

public final class FindCustomMessagesCommand extends MessageQuery<FindCustomMessagesCommand> {
    public FindCustomMessagesCommand() {
        super("custom", "onFindCustomMessages");
    }
}
