package vantor.android.messaging;

public class MessageTargetTypeNotFoundException extends MessageInvalidException {
    public MessageTargetTypeNotFoundException(String message) {
        super(message);
    }
}
