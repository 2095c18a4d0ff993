package vantor.android.messaging;

public final class FindAlertMessagesCommand extends MessageQuery<FindAlertMessagesCommand> {
    public FindAlertMessagesCommand() {
        super("alert", "onFindAlertMessages");
    }
}
