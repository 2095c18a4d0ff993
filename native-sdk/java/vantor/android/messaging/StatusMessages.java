package vantor.android.messaging;

public final class StatusMessages {
    private StatusMessages() {}

    public static FindStatusMessagesCommand find() {
        return new FindStatusMessagesCommand();
    }

    public static SendStatusMessageCommand send(SendableAddress target, String text) {
        return new SendStatusMessageCommand(target, text);
    }
}
