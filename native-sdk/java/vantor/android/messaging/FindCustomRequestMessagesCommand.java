package vantor.android.messaging;

public final class FindCustomRequestMessagesCommand extends MessageQuery<FindCustomRequestMessagesCommand> {
    public FindCustomRequestMessagesCommand() {
        super("customRequest", "onFindCustomRequestMessages");
    }
}
