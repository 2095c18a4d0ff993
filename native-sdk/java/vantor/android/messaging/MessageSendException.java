package vantor.android.messaging;

public class MessageSendException extends MessageException {
    public MessageSendException(String message) {
        super(message);
    }
}
