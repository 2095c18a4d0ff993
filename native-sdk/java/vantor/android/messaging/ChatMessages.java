package vantor.android.messaging;

public final class ChatMessages {
    private ChatMessages() {}

    public static FindChatMessagesCommand find() {
        return new FindChatMessagesCommand();
    }

    public static SendChatMessageCommand send(SendableAddress target, String text) {
        return new SendChatMessageCommand(target, text);
    }
}
