package vantor.android.messaging;

public final class FindCustomResponseMessagesCommand extends MessageQuery<FindCustomResponseMessagesCommand> {
    public FindCustomResponseMessagesCommand() {
        super("customResponse", "onFindCustomResponseMessages");
    }
}
