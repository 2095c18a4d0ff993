package vantor.android.messaging;

public final class AlertMessages {
    private AlertMessages() {}

    public static FindAlertMessagesCommand find() {
        return new FindAlertMessagesCommand();
    }

    public static SendAlertMessageCommand send(SendableAddress target, String text) {
        return new SendAlertMessageCommand(target, text);
    }
}
