package vantor.android.messaging;

public class MessageException extends vantor.android.VantorException {
    public MessageException(String message) {
        super(message);
    }
}
