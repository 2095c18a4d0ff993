package vantor.android;

public class InvalidArgumentException extends VantorException {
    public InvalidArgumentException(String message) {
        super(message);
    }
}
