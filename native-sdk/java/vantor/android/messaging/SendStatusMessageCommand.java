package vantor.android.messaging;

public final class SendStatusMessageCommand extends SendMessageCommand<SendStatusMessageCommand, StatusMessage> {
    public SendStatusMessageCommand(SendableAddress target, String text) {
        super("status", target, text, null);
    }
}
