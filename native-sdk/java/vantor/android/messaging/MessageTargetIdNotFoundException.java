package vantor.android.messaging;

public class MessageTargetIdNotFoundException extends MessageInvalidException {
    public MessageTargetIdNotFoundException(String message) {
        super(message);
    }
}
