package vantor.android.messaging;

public final class FindStatusMessagesCommand extends MessageQuery<FindStatusMessagesCommand> {
    public FindStatusMessagesCommand() {
        super("status", "onFindStatusMessages");
    }
}
