package vantor.android.messaging;

public final class ChatMessages {
    private ChatMessages() {}

    public static SendChatMessageCommand send(SendableAddress target, String text) {
        return new SendChatMessageCommand(target, text);
    }
}
