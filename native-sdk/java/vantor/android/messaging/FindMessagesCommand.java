package vantor.android.messaging;

public final class FindMessagesCommand extends MessageQuery<FindMessagesCommand> {
    public FindMessagesCommand() {
        super(null, "onFindMessages");
    }
}
