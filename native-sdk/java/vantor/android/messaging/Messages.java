package vantor.android.messaging;

public final class Messages {
    private Messages() {}

    public static FindMessagesCommand find() {
        return new FindMessagesCommand();
    }
}
