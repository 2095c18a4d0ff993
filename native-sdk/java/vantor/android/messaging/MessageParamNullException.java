package vantor.android.messaging;

public class MessageParamNullException extends MessageInvalidException {
    public MessageParamNullException(String message) {
        super(message);
    }
}
