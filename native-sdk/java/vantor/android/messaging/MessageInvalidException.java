package vantor.android.messaging;

public class MessageInvalidException extends MessageException {
    public MessageInvalidException(String message) {
        super(message);
    }
}
