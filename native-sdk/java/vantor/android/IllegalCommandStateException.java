package vantor.android;

public class IllegalCommandStateException extends VantorException {
    public IllegalCommandStateException(String message) {
        super(message);
    }
}
