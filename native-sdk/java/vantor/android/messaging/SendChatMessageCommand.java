package vantor.android.messaging;

public final class SendChatMessageCommand extends SendMessageCommand<SendChatMessageCommand, ChatMessage> {
    public SendChatMessageCommand(SendableAddress target, String text) {
        super("chat", target, text, null);
    }
}
