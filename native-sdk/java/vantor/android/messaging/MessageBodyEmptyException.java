package vantor.android.messaging;

public class MessageBodyEmptyException extends MessageInvalidException {
    public MessageBodyEmptyException(String message) {
        super(message);
    }
}
