package vantor.android.messaging;

public class MessageResendException extends MessageSendException {
    public MessageResendException(String message) {
        super(message);
    }
}
