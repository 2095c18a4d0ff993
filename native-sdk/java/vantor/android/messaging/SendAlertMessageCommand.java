package vantor.android.messaging;

public final class SendAlertMessageCommand extends SendMessageCommand<SendAlertMessageCommand, AlertMessage> {
    public SendAlertMessageCommand(SendableAddress target, String text) {
        super("alert", target, text, null);
    }
}
